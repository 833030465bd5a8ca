#pragma once

#include "cgl/GLMotionControl.h"

#include <algorithm>
#include <string>
#include <typeinfo>

// How often control is entered in a registry array (0 when the array is
// absent). The pointer is only compared, never followed.
inline long Occurrences(const MotionControlArray* array, const CGLMotionControl* control)
{
    if (array == nullptr)
        return 0;
    return static_cast<long>(std::count(array->begin(), array->end(), control));
}

template <typename Control>
std::string ClassKey()
{
    return typeid(Control).name();
}

template <typename Control>
std::size_t LiveSize()
{
    const MotionControlArray* array = FindLive(ClassKey<Control>());
    return array == nullptr ? 0 : array->size();
}

template <typename Control>
std::size_t FinishedSize()
{
    const MotionControlArray* array = FindFinished(ClassKey<Control>());
    return array == nullptr ? 0 : array->size();
}
