#pragma once

#include "RegisterGenerator.h"
#include "platform/Clock.h"

// The clock of the benchmarks stands on the day the register was generated, so the expired view always finds
// the same licences.
class BenchClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime(registerGenerator::generationDay(), QTime(9, 30, 0)); }
};
