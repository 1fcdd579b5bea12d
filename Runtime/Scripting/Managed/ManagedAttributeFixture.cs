// Classes carrying the engine's component attributes and attribute classes
// with and without usage declarations, for the attribute scanner's and the
// managed attribute manager's tests.
using System;
using OzmarEngine;

namespace ManagedAttributeFixture
{
    public class A : MonoBehaviour {}
    public class B : MonoBehaviour {}
    public class C : MonoBehaviour {}

    [RequireComponent(typeof(A))]
    [RequireComponent(typeof(B), typeof(C))]
    public class TwoRequirements : MonoBehaviour {}

    [RequireComponent(typeof(B), null, typeof(C))]
    public class NullTypeBetween : MonoBehaviour {}

    [RequireComponent(typeof(A))]
    public class RequiresA : MonoBehaviour {}

    public class DerivedFromRequiresA : RequiresA {}

    [DisallowMultipleComponent]
    public class DisallowingBase : MonoBehaviour {}

    [DisallowMultipleComponent]
    public class DisallowingDerived : DisallowingBase {}

    public class BelowDisallowing : DisallowingDerived {}

    [DefaultExecutionOrder(-100)]
    public class Early : MonoBehaviour {}

    public class NoOrder : MonoBehaviour {}

    // No usage declaration anywhere below System.Attribute.
    public class NoUsageAttribute : Attribute {}
    public class NoUsageDerivedAttribute : NoUsageAttribute {}

    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true, Inherited = false)]
    public class MethodOnlyAttribute : Attribute {}

    [AttributeUsage(AttributeTargets.Class | AttributeTargets.Method, Inherited = true)]
    public class ClassOrMethodAttribute : Attribute {}

    [NoUsage]
    public class MarkedBase {}
    public class MarkedDerived : MarkedBase {}
    [NoUsageDerived]
    public class MarkedWithDerivedAttribute {}

    public class WithMethods
    {
        public void Plain() {}
        [MethodOnly, MethodOnly]
        public void Marked() {}
    }

    public class BelowWithMethods : WithMethods
    {
        public void Own() {}
    }
}
