// Writing and indexing particle members. Every access stays inside the particle's record.

#include <cstring>

#include "core/particles/particlebatch.h"
#include "core/particles/particlefunctions.h"

KX_DEFINE_PARTICLE_FACTORY(FAssign)
KX_DEFINE_PARTICLE_FACTORY(FIndex)
KX_DEFINE_PARTICLE_FACTORY(FNewIndex)

namespace {
// A member offset as an integer; negative (or NaN, which names no member) means none.
int MemberOffset(float v) { return v == v ? ParticleFloatToInt(v) : -1; }

// The record position of a 1-based index into the member at `offset` (low 8 bits), or -1
// when it lies outside the record. Index 0 is the float just before the member.
long long IndexPosition(const TParticleState& state, float offset, float index, int* indexOut) {
    int i = ParticleFloatToInt(index);
    if (i < 0) i = 0;
    *indexOut = i;
    long long position = static_cast<long long>(ParticleFloatToInt(offset) & 0xFF) + i - 1;
    return position >= 0 && position < static_cast<long long>(state.mRecordFloats) ? position : -1;
}
}  // namespace

bool FAssign::Process(TParticleState& state, TParticleMachineState& m) {
    if (m.mOperandCount != 3 || m.OperandSize(2) < 1) return false;
    int offset = MemberOffset(m.Operand(2)[0]);
    if (offset < 0) return false;
    unsigned n = m.OperandSize(1);
    if (static_cast<unsigned long long>(offset) + n > state.mRecordFloats) {
        KX_PARTICLE_FAILURE("Out of range assignment of %u floats at offset %d", n, offset);
        return false;
    }
    if (n) std::memcpy(state.mParticle + offset, m.Operand(1), n * sizeof(float));
    return true;
}

bool FIndex::Process(TParticleState& state, TParticleMachineState& m) {
    if (m.mOperandCount != 2 || m.OperandSize(1) != 1 || m.OperandSize(2) != 1) return false;
    int index;
    long long position = IndexPosition(state, m.Operand(1)[0], m.Operand(2)[0], &index);
    if (position < 0) {
        KX_PARTICLE_FAILURE("Out of range parameter index [%d]", index);
        return false;
    }
    return m.Push(state.mParticle[position]);
}

bool FNewIndex::Process(TParticleState& state, TParticleMachineState& m) {
    if (m.mOperandCount != 3 || m.OperandSize(1) != 1 || m.OperandSize(2) != 1 || m.OperandSize(3) != 1) return false;
    if (MemberOffset(m.Operand(1)[0]) < 0) return false;
    int index;
    long long position = IndexPosition(state, m.Operand(1)[0], m.Operand(2)[0], &index);
    if (position < 0) {
        KX_PARTICLE_FAILURE("Out of range parameter index [%d]", index);
        return false;
    }
    float value = m.Operand(3)[0];
    state.mParticle[position] = value;
    return m.Push(value);
}

namespace {
// Copies n floats of every particle's value (step floats apart, 0 when shared) into its
// record at offset.
template <unsigned N>
void StoreMember(TParticleBatch& b, const float* values, size_t step, unsigned n, unsigned offset) {
    const unsigned width = N ? N : n;
    for (unsigned p = 0, count = b.Count(); p < count; ++p) {
        float* to = b.Record(p) + offset;
        const float* from = values + p * step;
        for (unsigned i = 0; i < width; ++i) to[i] = from[i];
    }
}
}  // namespace

namespace {
// Stores particle p's value of operand 1 at offset of its record; a negative offset (no
// member) or a write that would leave the record (reported) stops its program instead.
void StoreOne(TParticleBatch& b, unsigned p, int offset) {
    const unsigned n = b.OperandSize(1);
    if (offset < 0) {
        b.Stop(p);
        return;
    }
    if (static_cast<unsigned long long>(offset) + n > b.RecordFloats()) {
        KX_PARTICLE_FAILURE("Out of range assignment of %u floats at offset %d", n, offset);
        b.Stop(p);
        return;
    }
    float* to = b.Record(p) + offset;
    const float* from = b.Operand(1) + static_cast<size_t>(p) * b.OperandStep(1);
    for (unsigned i = 0; i < n; ++i) to[i] = from[i];
}
}  // namespace

void StoreMemberValue(TParticleBatch& b, int offset) {
    const unsigned n = b.OperandSize(1);
    const bool inside = offset >= 0 && static_cast<unsigned long long>(offset) + n <= b.RecordFloats();
    if (inside && b.AllRunning()) {
        const float* values = b.Operand(1);
        const size_t step = b.OperandStep(1);
        switch (n) {
        case 1: StoreMember<1>(b, values, step, n, unsigned(offset)); break;
        case 2: StoreMember<2>(b, values, step, n, unsigned(offset)); break;
        case 4: StoreMember<4>(b, values, step, n, unsigned(offset)); break;
        default: StoreMember<0>(b, values, step, n, unsigned(offset)); break;
        }
        return;
    }
    for (unsigned p = 0, count = b.Count(); p < count; ++p)
        if (b.Running(p)) StoreOne(b, p, offset);
}

bool FAssign::ProcessBatch(TParticleBatch& b) {
    if (b.OperandCount() != 3 || b.OperandSize(2) < 1) return false;
    const unsigned count = b.Count();
    const float* offsets = b.Operand(2);
    const size_t offsetStep = b.OperandStep(2);
    // The usual case: one member offset for every particle (a constant).
    bool same = true;
    if (offsetStep)
        for (unsigned p = 1; p < count && same; ++p)
            same = std::memcmp(&offsets[p * offsetStep], &offsets[0], sizeof(float)) == 0;
    if (same) {
        StoreMemberValue(b, MemberOffset(offsets[0]));
        return true;
    }
    for (unsigned p = 0; p < count; ++p)
        if (b.Running(p)) StoreOne(b, p, MemberOffset(offsets[p * offsetStep]));
    return true;
}
