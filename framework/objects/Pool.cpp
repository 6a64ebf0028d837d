/*
 * Holds a maximum and a current point count, rejecting negative values as fatal before a setter
 * stores them. The two are not compared with each other.
 */
#include "framework/objects/Pool.h"

#include "framework/core/FatalError.h"

namespace {

void CheckPoints(std::int32_t n) {
    if (n < 0) Fatal("Pool - illegal point value: ", n);
}

void CheckMaximum(std::int32_t n) {
    if (n < 0) Fatal("Pool - illegal maximum value: ", n);
}

} // namespace

Pool::Pool(std::int32_t maximum, std::int32_t points) : maximum(maximum), points(points) {
    CheckPoints(points);
    CheckMaximum(maximum);
}

void Pool::SetMaximum(std::int32_t n) {
    CheckMaximum(n);
    // Setting the maximum also refills the points to it.
    maximum = points = n;
}

void Pool::SetPoints(std::int32_t n) {
    CheckPoints(n);
    points = n;
}
