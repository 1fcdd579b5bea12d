using OzmarEngine;

// Ends the game from its first Start with an exit code of its own.
public class QuitWithCode : MonoBehaviour
{
    void Start()
    {
        Debug.Log("Quitting with 7");
        Application.Quit(7);
    }
}
