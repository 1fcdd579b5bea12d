#pragma once
// MinMaxCurve: the value of every particle setting that may vary. A constant,
// a curve over normalised time, a random choice between two curves or
// between two constants. The curves live in records allocated on demand
// under the value's own label, each beside its optimized polynomial form
// (the curve already multiplied by the scalar).

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/PolynomialCurve.h"

#include <stdint.h>

enum ParticleSystemCurveMode
{
    kCurveModeScalar = 0,
    kCurveModeCurve = 1,
    kCurveModeTwoCurves = 2,
    kCurveModeTwoScalars = 3
};

// One curve and its optimized form, allocated as one block.
struct MinMaxCurveRecord
{
    explicit MinMaxCurveRecord(const MemLabelId& label) : curve(label), optimized() {}

    AnimationCurve curve;
    OptimizedPolynomialCurve optimized;
};

class MinMaxCurve
{
public:
    MinMaxCurve();
    explicit MinMaxCurve(const MemLabelId& label);
    MinMaxCurve(const MinMaxCurve& other);
    MinMaxCurve& operator=(const MinMaxCurve& other);
    ~MinMaxCurve();

    // The mode and both scalars set to value; existing curves flattened, the
    // curve modes given the ramp from (0, 0) to (1, 1); then rebuilt.
    void Reset(ParticleSystemCurveMode mode, float value);

    // The max / min curve for editing, its record allocated first when
    // absent. Nothing is rebuilt: an editor calls BuildCurves afterwards.
    AnimationCurve& GetWritableCurve();
    AnimationCurve& GetWritableMinCurve();
    // Null when the record was never allocated.
    const AnimationCurve* GetCurve() const { return m_MaxCurve != nullptr ? &m_MaxCurve->curve : nullptr; }
    const AnimationCurve* GetMinCurve() const { return m_MinCurve != nullptr ? &m_MinCurve->curve : nullptr; }
    const OptimizedPolynomialCurve* GetOptimizedCurve() const { return m_MaxCurve != nullptr ? &m_MaxCurve->optimized : nullptr; }
    const OptimizedPolynomialCurve* GetOptimizedMinCurve() const { return m_MinCurve != nullptr ? &m_MinCurve->optimized : nullptr; }

    // Two keys at times 0 and 1, both 1 when the scalar (min scalar) is not
    // about 0, else both 0. The record must exist.
    void ResetCurves();
    void ResetMinCurves();

    // The optimized forms of the curves the mode uses, each built with the
    // scalar as multiplier; false in the constant modes or when a curve does
    // not fit the optimized form.
    bool BuildCurves();

    ParticleSystemCurveMode GetMinMaxState() const { return static_cast<ParticleSystemCurveMode>(m_MinMaxState); }
    float GetScalar() const { return m_Scalar; }
    float GetMinScalar() const { return m_MinScalar; }
    bool GetCurvesOptimized() const { return (m_Flags & kCurvesOptimizedFlag) != 0; }
    const MemLabelId& GetMemLabel() const { return m_Label; }

    static const char* GetTypeString() { return "MinMaxCurve"; }

    // Version 2: "minMaxState" (UInt16, then aligned), "scalar", "minScalar",
    // "maxCurve" and "minCurve", both curves in every mode (a placeholder
    // where the mode uses none).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    enum { kCurvesOptimizedFlag = 1 };

    MinMaxCurveRecord* NewRecord() const;
    MinMaxCurveRecord* CopyRecord(const MinMaxCurveRecord* record) const;
    void FreeRecord(MinMaxCurveRecord*& record) const;
    void SetCurvesOptimized(bool optimized);
    void SetRamp(AnimationCurve& curve);
    // Data older than version 2 kept the two constants as the first keys of
    // the curves.
    template<class TransferFunction>
    void TransferOldTwoScalars(TransferFunction& transfer);
    static float FirstKeyValue(const AnimationCurve& curve) { return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f; }

    MemLabelId m_Label;
    int16_t m_MinMaxState;
    uint8_t m_Flags;
    float m_MinScalar;
    float m_Scalar;
    MinMaxCurveRecord* m_MinCurve;
    MinMaxCurveRecord* m_MaxCurve;
};

template<class TransferFunction>
void MinMaxCurve::TransferOldTwoScalars(TransferFunction& transfer)
{
    AnimationCurve minCurve(m_Label);
    transfer.Transfer(minCurve, "minCurve");
    const float oldScalar = m_Scalar;
    m_MinScalar = minCurve.GetKeyCount() > 0 ? FirstKeyValue(minCurve) * oldScalar : 0.0f;
    AnimationCurve maxCurve(m_Label);
    transfer.Transfer(maxCurve, "maxCurve");
    m_Scalar = maxCurve.GetKeyCount() > 0 ? FirstKeyValue(maxCurve) * oldScalar : 0.0f;
}

template<class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    uint16_t state = static_cast<uint16_t>(m_MinMaxState);
    transfer.Transfer(state, "minMaxState");
    transfer.Align();
    transfer.Transfer(m_Scalar, "scalar");
    transfer.Transfer(m_MinScalar, "minScalar");

    if (transfer.IsReading())
    {
        // A mode outside the known four reads as a constant, so no curve
        // record is ever expected that was not read.
        m_MinMaxState = state <= kCurveModeTwoScalars ? static_cast<int16_t>(state) : static_cast<int16_t>(kCurveModeScalar);
        if (m_MinMaxState == kCurveModeTwoScalars && transfer.IsVersionSmallerOrEqual(1))
            TransferOldTwoScalars(transfer);
    }

    const bool usesMaxCurve = m_MinMaxState == kCurveModeCurve || m_MinMaxState == kCurveModeTwoCurves;
    const bool usesMinCurve = m_MinMaxState == kCurveModeTwoCurves;
    AnimationCurve placeholder(m_Label);
    transfer.Transfer(usesMaxCurve ? GetWritableCurve() : placeholder, "maxCurve");
    AnimationCurve minPlaceholder(m_Label);
    transfer.Transfer(usesMinCurve ? GetWritableMinCurve() : minPlaceholder, "minCurve");

    if (transfer.IsReading())
        SetCurvesOptimized(BuildCurves());
}
