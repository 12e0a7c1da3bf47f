#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The bytes of a saved state, as the host's state, a preset file and an A/B slot hold them: the
// framework's binary XML form, a magic number, the declared length of the text, the text and a
// zero byte. Every path that turns bytes into our state reads them through here.
namespace StateBytes
{
// Whether the bytes may be handed to the framework's XML reader: they start with the magic
// number, declare a length that is not zero and lies within them, and hold well-formed UTF-8 up
// to that length (or to a zero byte before it, where the reader stops). The reader can loop for
// ever on a text that is cut short and followed by bytes that are not UTF-8, which is what a
// half-written file or a partial copy holds.
bool areReadable (const void* data, size_t size);

// The XML the bytes hold, or null when they are not readable or hold no XML.
std::unique_ptr<juce::XmlElement> toXml (const void* data, size_t size);
} // namespace StateBytes
