#pragma once
// Native alerts drawn in the app: a modal panel above everything with a title, a message and a
// row of buttons. A full-screen backdrop takes every touch until a button is pressed.

#include <map>
#include <memory>

#include "engine/Engine.hpp"
#include "engine/native/NativeServices.hpp"

namespace engine {

class InAppAlertPresenter : public AlertPresenter {
 public:
  explicit InAppAlertPresenter(Engine& e) : e_(e) {}
  ~InAppAlertPresenter() override;
  void present(int id, const AlertRequest& alert, std::function<void(int)> press) override;
  void dismiss(int id) override;
  size_t openCount() const { return open_.size(); }

 private:
  Engine& e_;
  std::map<int, std::shared_ptr<Group>> open_;
};

}  // namespace engine
