/*
 * Declines every command, leaving derived classes to take those they handle.
 */
#include "CmdTarget.h"

bool CCmdTarget::OnCmdMsg(unsigned /*nID*/)
{
    return false;
}
