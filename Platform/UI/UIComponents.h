#pragma once
// Registers the interface widgets by name for scene files: RectTransform, Canvas,
// CanvasGroup, RectMask2D, Image, Text, InputField, ScrollRect.
namespace tf {
class ComponentRegistry;
void RegisterUIComponents(ComponentRegistry& registry);
}  // namespace tf
