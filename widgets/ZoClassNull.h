// ZoClassNull: the empty base that marks a widget template used without a widget class of
// its own (only its static helpers).
#pragma once

class ZoClassNull {};
