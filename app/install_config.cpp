// Installation configuration: where the game is installed and whether this
// is the installed copy. Not built yet: the running program counts as the
// installed copy with a full installation, and nothing is started at exit.
#include "app/qel_base.h"

void CQelBase::ReadInstallConfig() {}

void CQelBase::StartInstalledCopy() {}
