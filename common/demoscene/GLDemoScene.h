#pragma once

#include "cgl/GLList.h"
#include "cgl/GLScene.h"
#include "cgl/GLTexImage.h"
#include "cgl/GLVector.h"
#include "demoscene/GLOrbMotion.h"

#include <cstdint>

// A unit sphere of 98 coloured quads (7 rings of 14) on an orbit, whose quads
// come loose one by one, fly off, fly back and re-attach; and a textured
// message panel drawn while the user has switched it on.
class CGLDemoScene : public CGLScene {
public:
    enum State : std::int32_t { Start = 0, Wait = 1, Detaching = 2, Outbound = 3, Returning = 4 };

    CGLDemoScene() = default;
    ~CGLDemoScene() override;

    void Create() override;
    void BeginFrame() override;
    void Animate() override;
    void InitGLState() override;

    void ToggleMessage() { showMessage = !showMessage; }

    // Trades the process's animation countdown for other.
    static void ExchangeCountdown(std::int32_t& other);

    // Index of the attached quad whose turned normal lies nearest direction,
    // or -1 when every quad is loose.
    int Pick(const CGLVector& direction);
    bool Detach(const CGLVector& direction);
    // False once the last loose quad is back on the sphere.
    bool Reattach();

    std::int32_t GetState() const { return state; }
    bool IsMessageShown() const { return showMessage; }
    CGLOrbMotion* GetMasterMotion() const { return masterMotion; }
    const CGLList& GetMessageList() const { return messageList; }
    const CGLTexImage& GetTexture() const { return texture; }

private:
    std::int32_t state = Start;
    CGLVector vPrevious{0, 1, 0};
    CGLOrbMotion* masterMotion = nullptr;
    CGLTexImage texture;
    CGLList messageList;
    bool showMessage = false;
};

// Red, green, blue of colour number index out of count, each in (0, 1]. The
// buffer is static and overwritten by the next call.
const double* IndexColour(std::uint32_t index, std::uint32_t count);

// matrix applied to the direction v, made unit length. The result lives in a
// static vector that the next call overwrites. Needs a current GL context.
CGLVector& TransformDirection(const double* matrix, const CGLVector& v);
