#include "Modules/ParticleSystem/ParticleSystemCurves.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <math.h>

#include <utility>

MinMaxCurve::MinMaxCurve()
    : MinMaxCurve(kMemParticles)
{
}

MinMaxCurve::MinMaxCurve(const MemLabelId& label)
    : m_Label(label)
    , m_MinMaxState(kCurveModeScalar)
    , m_Flags(0)
    , m_MinScalar(1.0f)
    , m_Scalar(1.0f)
    , m_MinCurve(nullptr)
    , m_MaxCurve(nullptr)
{
    Reset(kCurveModeScalar, 1.0f);
}

MinMaxCurve::MinMaxCurve(const MinMaxCurve& other)
    : m_Label(other.m_Label)
    , m_MinMaxState(other.m_MinMaxState)
    , m_Flags(other.m_Flags)
    , m_MinScalar(other.m_MinScalar)
    , m_Scalar(other.m_Scalar)
    , m_MinCurve(nullptr)
    , m_MaxCurve(nullptr)
{
    m_MinCurve = CopyRecord(other.m_MinCurve);
    m_MaxCurve = CopyRecord(other.m_MaxCurve);
}

MinMaxCurve& MinMaxCurve::operator=(const MinMaxCurve& other)
{
    if (this == &other)
        return *this;
    MinMaxCurve copy(other);
    std::swap(m_Label, copy.m_Label);
    std::swap(m_MinMaxState, copy.m_MinMaxState);
    std::swap(m_Flags, copy.m_Flags);
    std::swap(m_MinScalar, copy.m_MinScalar);
    std::swap(m_Scalar, copy.m_Scalar);
    std::swap(m_MinCurve, copy.m_MinCurve);
    std::swap(m_MaxCurve, copy.m_MaxCurve);
    return *this;
}

MinMaxCurve::~MinMaxCurve()
{
    FreeRecord(m_MinCurve);
    FreeRecord(m_MaxCurve);
}

MinMaxCurveRecord* MinMaxCurve::NewRecord() const
{
    MinMaxCurveRecord* record = OZMAR_NEW(MinMaxCurveRecord, m_Label)(m_Label);
    record->curve.InvalidateCache();
    return record;
}

MinMaxCurveRecord* MinMaxCurve::CopyRecord(const MinMaxCurveRecord* record) const
{
    if (record == nullptr)
        return nullptr;
    MinMaxCurveRecord* copy = NewRecord();
    copy->curve.m_Curve.assign(record->curve.m_Curve.begin(), record->curve.m_Curve.end());
    copy->curve.m_PreInfinity = record->curve.m_PreInfinity;
    copy->curve.m_PostInfinity = record->curve.m_PostInfinity;
    copy->curve.m_RotationOrder = record->curve.m_RotationOrder;
    copy->optimized = record->optimized;
    return copy;
}

void MinMaxCurve::FreeRecord(MinMaxCurveRecord*& record) const
{
    if (record != nullptr)
        OZMAR_DELETE(record, m_Label);
}

void MinMaxCurve::SetCurvesOptimized(bool optimized)
{
    m_Flags = static_cast<uint8_t>(optimized ? (m_Flags | kCurvesOptimizedFlag) : (m_Flags & ~kCurvesOptimizedFlag));
}

AnimationCurve& MinMaxCurve::GetWritableCurve()
{
    if (m_MaxCurve == nullptr)
    {
        m_MaxCurve = NewRecord();
        ResetCurves();
    }
    return m_MaxCurve->curve;
}

AnimationCurve& MinMaxCurve::GetWritableMinCurve()
{
    if (m_MinCurve == nullptr)
    {
        m_MinCurve = NewRecord();
        ResetMinCurves();
    }
    return m_MinCurve->curve;
}

namespace
{
    void SetFlat(AnimationCurve& curve, float value)
    {
        curve.m_Curve.resize_uninitialized(0);
        curve.m_Curve.push_back(Keyframe(0.0f, value));
        curve.m_Curve.push_back(Keyframe(1.0f, value));
        curve.StripInvalidKeys();
        curve.InvalidateCache();
    }
}

void MinMaxCurve::ResetCurves()
{
    SetFlat(m_MaxCurve->curve, fabsf(m_Scalar) > 1e-6f ? 1.0f : 0.0f);
}

void MinMaxCurve::ResetMinCurves()
{
    SetFlat(m_MinCurve->curve, fabsf(m_MinScalar) > 1e-6f ? 1.0f : 0.0f);
}

void MinMaxCurve::SetRamp(AnimationCurve& curve)
{
    Keyframe start(0.0f, 0.0f);
    start.outSlope = 1.0f;
    Keyframe end(1.0f, 1.0f);
    end.inSlope = 1.0f;
    curve.m_Curve.resize_uninitialized(0);
    curve.m_Curve.push_back(start);
    curve.m_Curve.push_back(end);
    curve.StripInvalidKeys();
    curve.InvalidateCache();
}

void MinMaxCurve::Reset(ParticleSystemCurveMode mode, float value)
{
    SetCurvesOptimized(false);
    m_MinMaxState = static_cast<int16_t>(mode);
    m_MinScalar = value;
    m_Scalar = value;
    if (m_MinCurve != nullptr)
        ResetMinCurves();
    if (m_MaxCurve != nullptr)
        ResetCurves();
    if (mode == kCurveModeCurve || mode == kCurveModeTwoCurves)
    {
        SetRamp(GetWritableCurve());
        if (mode == kCurveModeTwoCurves)
            SetRamp(GetWritableMinCurve());
    }
    SetCurvesOptimized(BuildCurves());
}

bool MinMaxCurve::BuildCurves()
{
    if (m_MinMaxState != kCurveModeCurve && m_MinMaxState != kCurveModeTwoCurves)
        return false;
    GetWritableCurve();
    bool built = m_MaxCurve->optimized.BuildOptimizedCurve(m_MaxCurve->curve, m_Scalar);
    if (m_MinMaxState == kCurveModeTwoCurves)
    {
        GetWritableMinCurve();
        if (built)
            built = m_MinCurve->optimized.BuildOptimizedCurve(m_MinCurve->curve, m_Scalar);
    }
    return built;
}
