using OzmarEngine;

// Moves its object by step every frame.
public class Mover : MonoBehaviour
{
    public Vector3 step;

    void Update()
    {
        Vector3 position = transform.position;
        position.x += step.x;
        position.y += step.y;
        position.z += step.z;
        transform.position = position;
    }
}
