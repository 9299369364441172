/*
 * Copies both reflected settings into the renderer once, when start runs; changing LayerName or
 * OrderLayer afterwards does not reach the renderer by itself.
 */
#include "world/planes/mashOrderLayer.h"

ENG_REFLECT(mashOrderLayer) {
  r.field("LayerName", &mashOrderLayer::LayerName);
  r.field("OrderLayer", &mashOrderLayer::OrderLayer);
}

void mashOrderLayer::start() {
  myMeshRenderer = gameObject().getComponent<eng::render::MeshRenderer>();
  if (!myMeshRenderer) {
    eng::logWarning("mashOrderLayer on '", gameObject().name, "': no mesh renderer");
    return;
  }
  myMeshRenderer->sortingLayerName = LayerName;
  myMeshRenderer->sortingOrder = OrderLayer;
}
