/*
 * Trades a scene's own copy of the process-wide values for those in force. A scope's constructor
 * and destructor both call the same exchange, so the second call puts back what the first took
 * out.
 */
#include "demoscene/SceneStatics.h"

#include "cgl/GLScene.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/GLTexMotion.h"
#include "tracing/FatalAssert.h"

void CSceneStatics::Exchange()
{
    CGLScene::ExchangeFirstFrame(firstFrame);
    CGLDemoScene::ExchangeCountdown(countdown);
    CGLTexMotion::ExchangePauseCounter(pauseCounter);
    ExchangeMotionRegistries(live, finished);
    inForce = !inForce;
}

CSceneStatics::Scope::Scope(CSceneStatics* statics) : statics(statics)
{
    if (statics == nullptr)
        return;
    ZEN_ASSERT(!statics->inForce, "one scope at a time for a scene's statics: open none within");
    statics->Exchange();
}

CSceneStatics::Scope::~Scope()
{
    if (statics != nullptr)
        statics->Exchange();
}
