#pragma once

// Mesa's software renderer compiles machine code for each combination of
// GL state the first time something is drawn with it, which costs about as
// much as the rest of the first frame. This draws one quad the way the
// scene's first frame draws its quads (the scene's lighting, a display list
// holding a colour and a quad with its normal) into whatever framebuffer is
// bound, then leaves the context as it found it: every attribute, both
// matrices and the list names as before. Done on the view's context while
// the program is still starting, it leaves that code compiled for the first
// frame. Needs a current context; touches nothing of any scene.
void WarmUpSceneDrawing();
