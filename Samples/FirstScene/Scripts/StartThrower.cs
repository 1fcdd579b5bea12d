using System;
using OzmarEngine;

// A script whose Start fails: the failure is reported and the frames go on.
public class StartThrower : MonoBehaviour
{
    int frame;

    void Start()
    {
        throw new InvalidOperationException("Start failed on purpose");
    }

    void Update()
    {
        ++frame;
        Debug.Log("Frame " + frame);
        if (frame == 3)
            Application.Quit(0);
    }
}
