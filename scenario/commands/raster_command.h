// `raster`: the raster wave of the scene on, off (waiting for it to die
// down) or switched between horizontal and vertical.
#pragma once

void CmdRaster();
