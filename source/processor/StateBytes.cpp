/*
 * Checks saved-state bytes before JUCE parses them. toXml calls areReadable first, which tests
 * size, magic number and declared length in that order, then walks the text one UTF-8 sequence at
 * a time; a failure at any step yields null instead of XML.
 */
#include "StateBytes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <climits>

namespace
{
// The magic number "VC2!" and the declared length come first.
constexpr size_t headerSize = 8;
constexpr juce::uint32 magicNumber = 0x21324356;

// The length of the well-formed UTF-8 sequence at p, or 0: no overlong forms, no surrogates and
// nothing above U+10FFFF, as the Unicode standard defines well-formed UTF-8.
size_t wellFormedSequenceLength (const juce::uint8* p, size_t available)
{
    const auto lead = p[0];

    if (lead < 0x80)
        return 1;

    size_t length = 0;
    juce::uint8 secondLow = 0x80, secondHigh = 0xbf;

    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    else
        return 0;

    // Only the second byte's range depends on the lead: E0 80 would be overlong, ED A0 a
    // surrogate, F4 90 above U+10FFFF.
    if (lead == 0xe0)
        secondLow = 0xa0;
    else if (lead == 0xed)
        secondHigh = 0x9f;
    else if (lead == 0xf0)
        secondLow = 0x90;
    else if (lead == 0xf4)
        secondHigh = 0x8f;

    // The length test comes first, so p[1] is not read past the end.
    if (available < length || p[1] < secondLow || p[1] > secondHigh)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xbf)
            return 0;

    return length;
}

bool isWellFormedText (const juce::uint8* text, size_t length)
{
    for (size_t i = 0; i < length && text[i] != 0;)
    {
        const auto sequence = wellFormedSequenceLength (text + i, length - i);

        if (sequence == 0)
            return false;

        // At least 1 here, so the loop always advances.
        i += sequence;
    }

    return true;
}
} // namespace

bool StateBytes::areReadable (const void* data, size_t size)
{
    // More than headerSize keeps the later subtraction from wrapping; the INT_MAX limit keeps
    // toXml's cast to int exact.
    if (data == nullptr || size <= headerSize || size > (size_t) INT_MAX)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        return false;

    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);

    // With 20 bytes in all, a declared length of 1 to 12 passes.
    return length > 0 && length <= size - headerSize && isWellFormedText (bytes + headerSize, length);
}

std::unique_ptr<juce::XmlElement> StateBytes::toXml (const void* data, size_t size)
{
    if (! areReadable (data, size))
        return {};

    return juce::AudioProcessor::getXmlFromBinary (data, (int) size);
}
