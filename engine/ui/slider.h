#pragma once
// A slider: a value between minValue and maxValue, set by pressing or dragging along it. Its fill
// and handle rectangles follow the value.

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "engine/reflect/call_binding.h"
#include "engine/ui/enum_names.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"

namespace dq {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
  static constexpr const char* typeName = "slider direction";
  static constexpr std::array names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider : public Selectable, public DragHandler {
 public:
  Ref<UiRect> fillRect;    ///< stretched from the start to the value (anchors are set), may be none
  Ref<UiRect> handleRect;  ///< placed at the value (anchors are set), may be none
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Named calls made on every change of the value. A call whose `arg` is none and whose method
  /// takes a float (or an int) gets the new value.
  std::vector<CallBinding> onValueChanged;

  float value() const { return value_; }
  /// Sets the value (clamped, rounded with wholeNumbers); on a change, calls the listeners and
  /// the onValueChanged list. Before the slider's creation step it only stores the value.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float minValue() const { return min_; }
  void setMinValue(float v);
  float maxValue() const { return max_; }
  void setMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);
  /// The value as 0..1 of the range.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  /// Adds a function called with the new value on every change; returns an id for removeListener.
  int addListener(std::function<void(float)> listener);
  void removeListener(int id);

  void awake() override;
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;

  static void reflect(ClassBuilder<Slider>& c);

 private:
  float settle(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  void setFromPointer(const PointerEvent& e);

  float value_ = 0.0f;
  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
  bool awoken_ = false;
  std::map<int, std::function<void(float)>> listeners_;
  int nextListener_ = 1;
};

}  // namespace dq
