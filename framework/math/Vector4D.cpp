/*
 * Kept noreturn, which lets operator[] end without returning a reference.
 */
#include "framework/math/Vector4D.h"

void Vector4D::BadIndex(int index) {
    Fatal("Vector4D [] operator: illegal access; index =", ' ', index);
}
