using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OzmarEngine.Experimental.LowLevel
{
    // One system of a player loop as scripts see it: a tree.
    public struct PlayerLoopSystem
    {
        public delegate void UpdateFunction();

        public Type type;
        public PlayerLoopSystem[] subSystemList;
        public UpdateFunction updateDelegate;
        public IntPtr updateFunction;
        public IntPtr loopConditionFunction;
    }

    // The record the engine exchanges: one per system of the flattened tree.
    [StructLayout(LayoutKind.Sequential)]
    internal struct PlayerLoopSystemInternal
    {
        public Type type;
        public PlayerLoopSystem.UpdateFunction updateDelegate;
        public IntPtr updateFunction;
        public IntPtr loopConditionFunction;
        public int numSubSystems;
    }

    public class PlayerLoop
    {
        public static PlayerLoopSystem GetDefaultPlayerLoop()
        {
            PlayerLoopSystemInternal[] flat = GetDefaultPlayerLoopInternal();
            int index = 0;
            return Unflatten(flat, ref index);
        }

        public static void SetPlayerLoop(PlayerLoopSystem loop)
        {
            List<PlayerLoopSystemInternal> flat = new List<PlayerLoopSystemInternal>();
            Flatten(loop, flat);
            SetPlayerLoopInternal(flat.ToArray());
        }

        static PlayerLoopSystem Unflatten(PlayerLoopSystemInternal[] flat, ref int index)
        {
            PlayerLoopSystemInternal entry = flat[index++];
            PlayerLoopSystem system = new PlayerLoopSystem();
            system.type = entry.type;
            system.updateDelegate = entry.updateDelegate;
            system.updateFunction = entry.updateFunction;
            system.loopConditionFunction = entry.loopConditionFunction;
            List<PlayerLoopSystem> children = new List<PlayerLoopSystem>();
            int end = index + entry.numSubSystems;
            while (index < end && index < flat.Length)
                children.Add(Unflatten(flat, ref index));
            system.subSystemList = children.Count > 0 ? children.ToArray() : null;
            return system;
        }

        // The entry's count is its whole subtree.
        static int Flatten(PlayerLoopSystem system, List<PlayerLoopSystemInternal> flat)
        {
            int at = flat.Count;
            PlayerLoopSystemInternal entry = new PlayerLoopSystemInternal();
            entry.type = system.type;
            entry.updateDelegate = system.updateDelegate;
            entry.updateFunction = system.updateFunction;
            entry.loopConditionFunction = system.loopConditionFunction;
            flat.Add(entry);
            int count = 0;
            if (system.subSystemList != null)
            {
                foreach (PlayerLoopSystem child in system.subSystemList)
                    count += Flatten(child, flat) + 1;
            }
            entry.numSubSystems = count;
            flat[at] = entry;
            return count;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern PlayerLoopSystemInternal[] GetDefaultPlayerLoopInternal();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetPlayerLoopInternal(PlayerLoopSystemInternal[] loop);
    }
}
