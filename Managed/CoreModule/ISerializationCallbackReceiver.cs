namespace OzmarEngine
{
    // Lets a class prepare its fields before they are written and repair
    // them after they were read.
    public interface ISerializationCallbackReceiver
    {
        void OnBeforeSerialize();
        void OnAfterDeserialize();
    }
}
