#pragma once
// How the geometric types appear in the game's files. The types themselves sit below the data
// layer, so their file forms live here.
//
// Control files: a Position is the word Position and "( x , y , z )"; a Direction is one of the
// 33 direction words alone (NORTHEAST), never the word Direction.
// Binary files: a FrameTransform is its twelve floats in storage order, 48 bytes.
#include "framework/math/Direction.h"
#include "framework/math/FrameTransform.h"
#include "framework/math/Vector.h"

class BinaryFileInStream;
class BinaryFileOutStream;
class ControlFile;

Position ReadPosition(ControlFile& file);
Direction ReadDirection(ControlFile& file);

void WriteFrameTransform(BinaryFileOutStream& stream, const FrameTransform& transform);
FrameTransform ReadFrameTransform(BinaryFileInStream& stream);
