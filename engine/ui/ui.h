// The ui module's map: include this for the widgets the toolkit builds on.
//
// - Widget (widget.h): a node that takes touches on its content rectangle through the director's event dispatcher
//   (claimed and swallowed when they begin on an enabled, visible widget), with touch-phase and click callbacks,
//   enabled, bright and pressed states, one focused widget at a time, size adaptation to what it shows, and the
//   LinearLayoutParameter its Layout reads.
// - LinearLayoutParameter, Margin (linear_layout_parameter.h): gravity and margins of a child in a flow.
// - Layout (layout.h): a container with a solid background (its opacity times the layout's), vertical or
//   horizontal flow of its widget children run before the next draw after a change, and scissor clipping of its
//   children (drawing and touches).
// - LoadingBar (loading_bar.h): a picture shown up to a percentage from the left or the right, in place; rotated
//   frames; nine-slice bars.
// - ImageView (image_view.h): a picture from a file or a frame, stretched or nine-sliced with cap insets.
// - ImeDispatcher, ImeDelegate (ime_dispatcher.h): the one attached text widget and the host's entry points for
//   typed text (insertText, "\n" for return, deleteBackward) and its keyboard open/close handler.
// - TextField (text_field.h): single-line input over a Label: placeholder and its colour, max length, password
//   marks, font, alignment; attach/detach, insert and delete events.
// - EditBox, EditBoxDelegate (edit_box.h): single-line edit box with nine-slice backgrounds per state, text and
//   placeholder labels, input mode, flag and return type, max length; opened by a tap; the delegate hears begin,
//   text changes, end and return.
//
// Everything here runs on the engine thread.
#pragma once

#include "engine/ui/edit_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/ime_dispatcher.h"
#include "engine/ui/layout.h"
#include "engine/ui/linear_layout_parameter.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text_field.h"
#include "engine/ui/widget.h"
