using OzmarEngine;

// Refuses the first quit it is asked about and asks for another one a frame
// later, which it lets through: the player must keep running after the
// refusal and end with the second request's code.
public class QuitRefuser : MonoBehaviour
{
    int frame;
    int asked;

    void Awake()
    {
        Application.wantsToQuit += WantsToQuit;
        Application.quitting += () => Debug.Log("Quitting");
    }

    bool WantsToQuit()
    {
        ++asked;
        Debug.Log(asked == 1 ? "Quit refused" : "Quit allowed");
        return asked > 1;
    }

    void OnApplicationQuit()
    {
        Debug.Log("OnApplicationQuit");
    }

    void Update()
    {
        ++frame;
        if (frame == 1)
        {
            Debug.Log("Quitting with 3");
            Application.Quit(3);
        }
        else if (frame == 2)
        {
            Debug.Log("Running after the refusal");
            Application.Quit(5);
        }
    }
}
