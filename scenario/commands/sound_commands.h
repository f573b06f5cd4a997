// The sound commands: music, ambience, effects and voices by name, their
// stops and fade-outs, and the voice prefix of the typewriter's voices.
#pragma once

// Installs the handlers of these commands.
void RegisterSoundCommands();

void CmdCv();
void CmdBgmOn();
void CmdBgmOff();
void CmdEnvOn();
void CmdEnvOff();
void CmdSeOn();
void CmdSeOff();
void CmdCvOn();
void CmdCvOff();
