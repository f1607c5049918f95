// Operations of the query objects that leave the object's stored status and
// text as they were, whatever happens.
#pragma once

#include <utility>

#include "AppMgr/BackendCall.h"

// Runs f and hands back its result; an exception is logged under label and
// answered with failure.
template <class R, class F>
R ykUntouched(const char* label, R failure, F&& f)
{
    try {
        return std::forward<F>(f)();
    } catch (...) {
        ykLogUnhandledException(label);
        return failure;
    }
}
