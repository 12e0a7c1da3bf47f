/*
 * Saves and restores the parameter state as XML packed into the host's memory block, and keeps
 * named extra values as children of the same tree. A restore parses and filters the data first and
 * takes stateLock only to swap the tree in; saving and the extra properties hold the same lock.
 * Data that cannot be read as a state leaves the present one in place.
 */
#include "PluginProcessor.h"

#include "ParameterIds.h"
#include "StateBytes.h"

namespace
{
bool isStateRoot (const juce::XmlElement& xml)
{
    return xml.getTagName().equalsIgnoreCase (ProductStrings::stateType);
}

// A parameter value that is not a finite number would reach the signal path as NaN. Without
// its value the parameter takes its default, as when the whole entry is missing.
void dropNonFiniteParameterValues (juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        if (! child.hasType (StateKeys::paramType) || ! child.hasProperty (StateKeys::valueProperty))
            continue;

        const auto value = (double) child.getProperty (StateKeys::valueProperty);
        // The narrowed value is tested too: 1e300 is finite as a double but infinite once it
        // becomes a float.
        if (! std::isfinite (value) || ! std::isfinite ((float) value))
            child.removeProperty (StateKeys::valueProperty, nullptr);
    }
}

juce::ValueTree stateFromXml (const juce::XmlElement& xml)
{
    auto tree = juce::ValueTree::fromXml (xml);

    // A root spelled "k530" is accepted; the state keeps its one spelling from here on.
    if (tree.isValid() && tree.getType().toString() != ProductStrings::stateType)
    {
        // A tree's type is fixed when it is made, so the contents are copied into a new tree with
        // the right type.
        juce::ValueTree renamed (ProductStrings::stateType);
        renamed.copyPropertiesAndChildrenFrom (tree, nullptr);
        tree = renamed;
    }

    dropNonFiniteParameterValues (tree);
    return tree;
}
} // namespace

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (stateLock);

    if (const auto xml = valueTreeState.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A negative size would turn into a huge one in the cast to size_t below.
    if (data == nullptr || sizeInBytes <= 0)
        return;

    // The host hears of the restored latency before this returns, whichever thread restores.
    const ScopedControlThread control (*this);

    const auto xml = StateBytes::toXml (data, (size_t) sizeInBytes);

    if (xml == nullptr || ! isStateRoot (*xml))
        return;

    auto tree = stateFromXml (*xml);

    if (! tree.isValid())
        return;

    // Declared after control, so the lock is released before control ends.
    const juce::ScopedLock lock (stateLock);
    valueTreeState.replaceState (tree);
}

//==================================================================================================
void PluginProcessor::setExtraProperty (const juce::var& value, const juce::String& key,
                                        const juce::String& type)
{
    const juce::ScopedLock lock (stateLock);
    auto& state = valueTreeState.state;
    auto found = false;

    // Every match is updated rather than the first alone, so duplicates cannot keep an old value
    // that getExtraProperty, which returns the first match, might find.
    for (auto child : state)
    {
        if (child.getType().toString().equalsIgnoreCase (type) &&
            child.getProperty (StateKeys::idProperty).toString().equalsIgnoreCase (key))
        {
            child.setProperty (StateKeys::valueProperty, value, nullptr);
            found = true;
        }
    }

    if (found)
        return;

    juce::ValueTree child (type);
    child.setProperty (StateKeys::idProperty, key, nullptr);
    child.setProperty (StateKeys::valueProperty, value, nullptr);
    state.appendChild (child, nullptr);
}

juce::var PluginProcessor::getExtraProperty (const juce::String& key, const juce::String& type)
{
    const juce::ScopedLock lock (stateLock);
    const auto& state = valueTreeState.state;

    if (! state.getChildWithName (type).isValid())
        return StateKeys::missingValue;

    // An entry that matches but has no value gives an empty var here, not missingValue.
    for (const auto& child : state)
        if (child.getType().toString().equalsIgnoreCase (type) &&
            child.getProperty (StateKeys::idProperty).toString().equalsIgnoreCase (key))
            return child.getProperty (StateKeys::valueProperty);

    return StateKeys::missingValue;
}

void PluginProcessor::updateHostInfo()
{
    wrapperTypeName = getWrapperTypeDescription (wrapperType);
    osName = juce::SystemStats::getOperatingSystemName();
}
