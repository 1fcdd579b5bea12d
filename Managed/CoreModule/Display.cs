using System;

namespace OzmarEngine
{
    // The displays the player can render to. Display 0 is the main window;
    // the native side lists the others once its graphics device exists.
    public class Display
    {
        // The native display this object stands for: its display number.
        internal IntPtr nativeDisplay;

        public static Display[] displays = new Display[] { new Display(IntPtr.Zero) };

        public static Display main
        {
            get { return displays[0]; }
        }

        internal Display(IntPtr nativeDisplay)
        {
            this.nativeDisplay = nativeDisplay;
        }

        // Called by the native side with one entry per display it found.
        static void RecreateDisplayList(IntPtr[] nativeDisplay)
        {
            if (nativeDisplay == null || nativeDisplay.Length == 0)
                return;
            Display[] recreated = new Display[nativeDisplay.Length];
            for (int i = 0; i < nativeDisplay.Length; ++i)
                recreated[i] = new Display(nativeDisplay[i]);
            displays = recreated;
        }
    }
}
