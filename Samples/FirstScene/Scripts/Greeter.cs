using OzmarEngine;

// Shows the text and number stored with it in the scene.
public class Greeter : MonoBehaviour
{
    public string greeting;
    public int answer;

    void Start()
    {
        Debug.Log("Greeter: " + greeting + " " + answer);
    }
}
