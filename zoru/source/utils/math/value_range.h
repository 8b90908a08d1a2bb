#pragma once
// Reflected range records: configuration members that hold a span to draw random values from.

struct ValueRange
{
    float min = 0.0f;
    float max = 0.0f;
};

struct ValueRangeInt
{
    int min = 0;
    int max = 0;
};
