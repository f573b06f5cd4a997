// The player's input to the message system: clicks, choices, skip and auto
// modes. Only the entry points the frame procedure uses are here yet.
#pragma once

// A click after decide is released: advances a prompt or picks a choice.
// `byPlayer` is 1 for the player, 0 from auto mode and the wheel.
void MsgOnClick(int byPlayer);
