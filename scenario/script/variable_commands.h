// The variable commands (codes 0 to 127): they read their own arguments from
// the root context's read position, the rest of the line after the keyword.
#pragma once

// Installs the handlers of codes 0 to 127 in g_apfnCommand; codes without a
// command get one that does nothing. Called once at start-up.
void RegisterVariableCommands();

void VarCmdDebug();
void VarCmdDef();
void VarCmdVar();
void VarCmdArray();
void VarCmdQue();
void VarCmdStack();
void VarCmdPool();
void VarCmdEnque();
void VarCmdDeque();
void VarCmdPush();
void VarCmdPop();
void VarCmdGlobal();

// True when a variable can take `name` whole. A longer name is shown to the
// author, and the caller declares nothing: cut to its field, the variable
// would never be found by the name the script uses.
bool DeclarableName(const char* name);

// The body of `global`, given the text after its opening parenthesis:
// "%name,value)" and the like. Reads or writes a global variable and leaves
// the old value in the result register; a write saves global.dat.
void SetGlobalVar(const char* text);
