#pragma once

#include "engine/scene/Node.h"

namespace eng {

// One row (or column) of a table view: a plain node that knows its index. A cell
// taken back for reuse is reset to INVALID_INDEX before dequeueCell hands it out.
class TableViewCell : public Node {
public:
    static constexpr long INVALID_INDEX = -1;

    static TableViewCell* create();

    long getIdx() const { return m_idx; }
    void setIdx(long idx) { m_idx = idx; }
    virtual void reset() { m_idx = INVALID_INDEX; }

protected:
    TableViewCell() = default;

private:
    long m_idx { INVALID_INDEX };
};

} // namespace eng
