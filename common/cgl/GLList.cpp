/*
 * Records quads into an OpenGL display list and replays them under a motion control. A list goes
 * one way from Empty through Compiling to Compiled: BeginList opens it, AddQuad works out a
 * normal, notes the corners and issues the GL commands, EndList closes it, and only then may Draw
 * or CallList run. The control is reference counted, and each CGLList that points to one holds a
 * reference.
 */
#include "cgl/GLList.h"

#include "cgl/GL.h"
#include "tracing/FatalAssert.h"
#include "tracing/Trace.h"

#include <ostream>

namespace {
// Starts at 1 because OpenGL does not accept 0 as a list name; a listName of 0 means that
// BeginList has not run.
std::uint32_t nextListName = 1;
} // namespace

CGLList::CGLList(CGLMotionControl* control) : motionControl(control)
{
    if (motionControl != nullptr)
        motionControl->AddRef();
}

// The copy shares the GL list by name, but its corners are its own: adding to one leaves the
// other's unchanged.
CGLList::CGLList(const CGLList& other)
    : listState(other.listState), listName(other.listName), motionControl(other.motionControl),
      normal(other.normal), corners(other.corners)
{
    if (motionControl != nullptr)
        motionControl->AddRef();
}

CGLList& CGLList::operator=(const CGLList& other)
{
    if (this == &other)
        return *this;
    // Take the new reference first: both may share a control whose only
    // other reference is ours.
    if (other.motionControl != nullptr)
        other.motionControl->AddRef();
    if (motionControl != nullptr)
        motionControl->Release();
    listState = other.listState;
    listName = other.listName;
    motionControl = other.motionControl;
    normal = other.normal;
    corners = other.corners;
    return *this;
}

CGLList::~CGLList()
{
    if (motionControl != nullptr)
        motionControl->Release();
}

void CGLList::BeginList()
{
    ZEN_ASSERT(listState == Empty, "a list is compiled once: make a new CGLList for new quads");
    listState = Compiling;
    listName = nextListName++;
    // GL_COMPILE only records: nothing appears on the screen until the list is called.
    glNewList(listName, GL_COMPILE);
}

void CGLList::EndList()
{
    ZEN_ASSERT(listState != Compiled, "EndList once, after the BeginList and the quads");
    listState = Compiled;
    glEndList();
}

void CGLList::AddQuad(const CGLVector& p0, const CGLVector& p1, const CGLVector& p2,
                      const CGLVector& p3)
{
    CTrace& trace = TraceStream();
    TraceScope _MyMethodTracer(trace, "CGLList::AddQuad");
    if (trace.Indent())
        trace << "P0: " << p0 << std::endl;
    if (trace.Indent())
        trace << "P1: " << p1 << std::endl;
    if (trace.Indent())
        trace << "P2: " << p2 << std::endl;
    if (trace.Indent())
        trace << "P3: " << p3 << std::endl;

    ZEN_ASSERT(listState == Compiling, "add quads between BeginList and EndList");

    // Edges out of two opposite corners, p1 and p3, ordered so that both products point to the
    // same side of a flat convex quad. If p0 and p1 coincide, spawn2 is zero and so is normal1,
    // and normal2 is taken; if p2 and p3 coincide, normal2 is zero and normal1 stays.
    const CGLVector spawn1 = p2 - p1;
    const CGLVector spawn2 = p0 - p1;
    const CGLVector spawn3 = p0 - p3;
    const CGLVector spawn4 = p2 - p3;
    const CGLVector normal1 = spawn1.Cross(spawn2);
    const CGLVector normal2 = spawn3.Cross(spawn4);
    // A degenerate quad (a triangle) has one zero cross product; take the
    // longer one. Equal lengths, or a NaN, keep normal1.
    CGLVector quadNormal = normal1.Length() < normal2.Length() ? normal2 : normal1;
    quadNormal.Normalize();

    if (trace.Indent())
        trace << "Normal:" << quadNormal << std::endl;
    // Each quad overwrites this, so GetNormal gives the normal of the last one added, while the
    // corners pile up.
    SetNormal(quadNormal);
    AddCorners(p0, p1, p2, p3);

    EmitQuad(quadNormal, p0, p1, p2, p3);
}

void CGLList::AddCorners(const CGLVector& p0, const CGLVector& p1, const CGLVector& p2,
                         const CGLVector& p3)
{
    corners.insert(corners.end(), {p0, p1, p2, p3});
}

// Needs no CGLList: the commands go into whichever list is being compiled, or are drawn at once if
// there is none.
void EmitQuad(const CGLVector& normal, const CGLVector& p0, const CGLVector& p1,
              const CGLVector& p2, const CGLVector& p3)
{
    glBegin(GL_QUADS);
    glNormal3d(normal.x, normal.y, normal.z);
    glVertex3d(p0.x, p0.y, p0.z);
    glVertex3d(p1.x, p1.y, p1.z);
    glVertex3d(p2.x, p2.y, p2.z);
    glVertex3d(p3.x, p3.y, p3.z);
    glEnd();
}

// Replays the quads without applying the motion control; Draw applies it first.
void CGLList::CallList()
{
    ZEN_ASSERT(listState == Compiled, "EndList before the list is called");
    glCallList(listName);
}

void CGLList::Draw()
{
    ZEN_ASSERT(listState == Compiled, "EndList before the list is drawn");
    if (motionControl != nullptr)
        motionControl->Apply();
    CallList();
}

void CGLList::SetMotionControl(CGLMotionControl* control)
{
    // The new reference is taken before the old one is dropped, so that setting the same control
    // again cannot release its last reference. Null just removes the control.
    if (control != nullptr)
        control->AddRef();
    if (motionControl != nullptr)
        motionControl->Release();
    motionControl = control;
}
