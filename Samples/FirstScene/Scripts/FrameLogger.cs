using System.Globalization;
using OzmarEngine;

// Says when its life-cycle calls come, then where its object is at the end
// of every frame while the Mover moves it, and ends the game after
// 120 frames.
public class FrameLogger : MonoBehaviour
{
    const int kFrameLimit = 120;
    int frame;

    void Awake()
    {
        Debug.Log("Awake");
    }

    void OnEnable()
    {
        Debug.Log("OnEnable");
    }

    void Start()
    {
        Debug.Log("Start");
    }

    // After every Update, so the position is this frame's.
    void LateUpdate()
    {
        ++frame;
        Vector3 position = transform.position;
        Debug.Log("Frame " + frame + " position " + Format(position));
        if (frame == kFrameLimit)
            Application.Quit(0);
    }

    static string Format(Vector3 value)
    {
        CultureInfo invariant = CultureInfo.InvariantCulture;
        return "(" + value.x.ToString("F2", invariant) + ", " + value.y.ToString("F2", invariant) + ", " + value.z.ToString("F2", invariant) + ")";
    }
}
