// Script classes for the method cache tests: wrong, coroutine and overloaded
// message methods, hiding, the message parameter checks, the script types.
using System.Collections;
using OzmarEngine;

namespace MonoScriptCacheFixture
{
    public class UpdateWithParameter : MonoBehaviour
    {
        public void Update(int frame) { }
    }

    public class CoroutineStart : MonoBehaviour
    {
        public IEnumerator Start() { yield break; }
    }

    public class PlainStart : MonoBehaviour
    {
        public void Start() { }
    }

    public class CoroutineUpdate : MonoBehaviour
    {
        public IEnumerator Update() { yield break; }
    }

    public class BaseWithUpdate : MonoBehaviour
    {
        public void Update() { }
        public void LateUpdate() { }
    }

    public class DerivedWithUpdate : BaseWithUpdate
    {
        public new void Update() { }
    }

    // Among overloads of one class the first declared counts.
    public class OverloadsParameterlessFirst : MonoBehaviour
    {
        public void Update() { }
        public void Update(int frame) { }
    }

    public class OverloadsWithParameterFirst : MonoBehaviour
    {
        public void Update(int frame) { }
        public void Update() { }
    }

    public class StaticUpdate : MonoBehaviour
    {
        public static void Update() { }
    }

    public class TwoParameterCollision : MonoBehaviour
    {
        public void OnCollisionEnter(object a, object b) { }
    }

    // System.Object accepts every message that carries a parameter.
    public class ObjectParameters : MonoBehaviour
    {
        public void OnCollisionEnter(object collision) { }
        public void OnApplicationPause(object paused) { }
        public void OnOzmarTestComponent(object component) { }
    }

    public class LevelLoaded : MonoBehaviour
    {
        public void OnLevelWasLoaded(int level) { }
    }

    public class RefPause : MonoBehaviour
    {
        public void OnApplicationPause(ref bool paused) { }
    }

    public class OutPause : MonoBehaviour
    {
        public void OnApplicationPause(out bool paused) { paused = false; }
    }

    public class WrongPause : MonoBehaviour
    {
        public void OnApplicationPause(int paused) { }
    }

    public class RightPause : MonoBehaviour
    {
        public void OnApplicationPause(bool paused) { }
        public void OnApplicationQuit() { }
    }

    public class QuitWithParameter : MonoBehaviour
    {
        public void OnApplicationQuit(int code) { }
    }

    // An engine-object parameter may be declared as a base type, not a derived one.
    public class ComponentAsObject : MonoBehaviour
    {
        public void OnOzmarTestComponent(OzmarEngine.Object component) { }
    }

    public class ComponentAsTransform : MonoBehaviour
    {
        public void OnOzmarTestComponent(OzmarEngine.Transform component) { }
    }

    public class NotForScripts : MonoBehaviour
    {
        public void OnOzmarNotForScripts() { }
    }

    public class RenderImageOne : MonoBehaviour
    {
        public void OnRenderImage(RenderTexture source) { }
    }

    public class RenderImageTwo : MonoBehaviour
    {
        public void OnRenderImage(RenderTexture source, RenderTexture destination) { }
    }

    public class RenderImageWrongType : MonoBehaviour
    {
        public void OnRenderImage(RenderTexture source, int destination) { }
    }

    public class AudioFilter : MonoBehaviour
    {
        public void OnAudioFilterRead(float[] data, int channels) { }
    }

    public class StateEnter : MonoBehaviour
    {
        public void OnStateEnter() { }
    }

    [DefaultExecutionOrder(-20)]
    public class OrderedScript : MonoBehaviour
    {
        public void Update() { }
    }

    public abstract class AbstractScript : MonoBehaviour
    {
    }

    public class GenericScript<T> : MonoBehaviour
    {
    }

    public class NotAScript
    {
        public void Update() { }
    }

    public class ScriptObject : ScriptableObject
    {
        public void OnEnable() { }
    }

    // Two names of one 32-bit string hash.
    public class HashTwins : MonoBehaviour
    {
        public void Method16992() { }
        public void Method120989() { }
    }
}
