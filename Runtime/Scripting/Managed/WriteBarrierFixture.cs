// The layout the write-barrier validation reads: a reference field at
// offset 16, an integer at 24.
namespace WriteBarrierFixture
{
    public class Holder
    {
        public object reference;
        public long number;
    }

    public class Outer
    {
        public class Inner
        {
        }
    }
}
