#include "tracing/Trace.h"

#include "tracing/FatalAssert.h"
#include "tracing/TraceSwitches.h"

#include <cstdlib>
#include <iostream>
#include <new>

CTrace::CTrace(std::streambuf* target)
    : std::ostream(target), enabled(TraceValueSwitchesOn(std::getenv("TRACE")))
{
}

CTrace::~CTrace() = default;

bool CTrace::Begin()
{
    if (!enabled) {
        ++depth;
        return false;
    }
    Indent();
    *this << "+-BEGIN ";
    ++depth;
    return true;
}

bool CTrace::End()
{
    --depth;
    if (!enabled)
        return false;
    Indent();
    *this << "+-END " << std::endl;
    return true;
}

bool CTrace::Indent()
{
    if (!enabled)
        return false;
    for (int i = 0; i < depth; ++i)
        *this << '|';
    return true;
}

void CTrace::SetTarget(const std::string& name)
{
    const bool wasOwnFile = file != nullptr;
    file.reset();
    if (name == "cout" || name == "stdout") {
        rdbuf(std::cout.rdbuf());
        return;
    }
    std::unique_ptr<std::ofstream> opened(new (std::nothrow) std::ofstream);
    ZEN_ASSERT(opened != nullptr);
    opened->open(name, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!opened->is_open()) {
        // The buffer we wrote through died with the old file; fall back to
        // the standard error stream rather than write into a closed file.
        if (wasOwnFile)
            rdbuf(std::cerr.rdbuf());
        return;
    }
    file = std::move(opened);
    rdbuf(file->rdbuf());
}

CTrace& TraceStream()
{
    static CTrace trace(std::cerr.rdbuf());
    return trace;
}

TraceScope::TraceScope(CTrace& trace, const std::string& title) : trace(&trace)
{
    if (trace.Begin())
        trace << title << std::endl;
}

TraceScope::~TraceScope()
{
    trace->End();
}

namespace {
// Build the trace stream during static initialisation, so TRACE is read
// before any window exists rather than at the first traced call.
[[maybe_unused]] CTrace& startupTrace = TraceStream();
} // namespace
