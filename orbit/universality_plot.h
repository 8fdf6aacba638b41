#pragma once
// The Universality window's plot: delta against the order z of the map's top,
// over the measured z. The power maps are dots joined in the order of z, each
// labelled with its delta; the other quadratic tops (logistic, sine, Ricker)
// are rings at z = 2, where they meet the power map of z = 2.

#include <QWidget>
#include <vector>

#include "universality.h"

namespace tarvel {

class UniversalityPlot : public QWidget {
  public:
    explicit UniversalityPlot(QWidget* parent);

    void SetPoints(std::vector<DeltaAtOrder> points);
    const std::vector<DeltaAtOrder>& Points() const { return m_points; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<DeltaAtOrder> m_points;
};

}  // namespace tarvel
