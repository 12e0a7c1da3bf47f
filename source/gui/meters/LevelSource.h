#pragma once

#include <functional>

/** A level a meter polls on the message thread, in dB. */
using LevelSource = std::function<float()>;
