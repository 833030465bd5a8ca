#pragma once

#include <fstream>
#include <memory>
#include <ostream>
#include <string>

// Nested trace output. Switched on once, at construction, by TRACE being
// exactly "on", "ON" or "On". Scopes are counted even while tracing is off,
// so turning it on later still indents correctly.
class CTrace : public std::ostream {
public:
    explicit CTrace(std::streambuf* target);
    ~CTrace() override;
    CTrace(const CTrace&) = delete;
    CTrace& operator=(const CTrace&) = delete;

    bool Begin();
    bool End();
    bool Indent();

    // "cout" and "stdout" mean the standard output stream; any other name is
    // a file, created or emptied.
    void SetTarget(const std::string& name);

    void On() { enabled = true; }
    void Off() { enabled = false; }
    bool IsOn() const { return enabled; }
    int Depth() const { return depth; }

private:
    int depth = 0;
    bool enabled = false;
    std::unique_ptr<std::ofstream> file;
};

// The program's one trace stream, writing through std::cerr's buffer.
CTrace& TraceStream();

class TraceScope {
public:
    TraceScope(CTrace& trace, const std::string& title);
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    CTrace* trace;
};
