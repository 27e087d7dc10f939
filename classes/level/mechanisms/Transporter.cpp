#include "classes/level/mechanisms/Transporter.h"

Ref<Transporter> Transporter::createWithIdXYWidthLengthRotationVelocityManual(
    int transporterID, float x, float y, float width, float length, float rotation, float velocity,
    bool manual) {
  Ref<Transporter> belt = create<Transporter>();
  belt->transporterID = transporterID;
  belt->x = x;
  belt->y = y;
  belt->width = width;
  belt->height = length;
  belt->bandRotation = rotation;
  belt->velocity = velocity;
  belt->manual_ = manual;
  return belt;
}

bool Transporter::collidesWithCircleRadius(Vector /*centre*/, float /*radius*/) const {
  return false;
}

void Transporter::bindObject(TransporterBindableObject* /*object*/) {}
