#pragma once
// A generator that records what the view-definition parser asks of it. Measuring
// writes a label width for views with a "label" parameter; creating makes a node
// that remembers its parent and the metrics it was created with.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/layout/CExpressionScope.h"
#include "framework/layout/CGenerator.h"

namespace Kalvex {

struct private_token {
    std::string className;
    private_token* parent = nullptr;
    std::map<std::string, int> metrics;
};

class RecordingGenerator : public CGenerator {
public:
    void Calculate(const char* className, const CExpressionScope* parameterScope, CExpressionScope* proxyScope) override
    {
        calculated.push_back(className);
        int label = 0;
        if (parameterScope->GetVariable("label", &label))
            proxyScope->SetVariable("label_width", label);
    }

    private_token* Create(const char* className, const CExpressionScope* proxyScope, private_token* parent) override
    {
        auto node = std::make_unique<private_token>();
        node->className = className;
        node->parent = parent;
        for (const char* name : {"height", "width", "top", "left", "max_height", "outset", "top_outset", "left_outset",
                                 "bottom_outset", "right_outset", "label_width"}) {
            int value = -12345;
            if (proxyScope->GetVariable(name, &value))
                node->metrics[name] = value;
        }
        created.push_back(std::move(node));
        return created.back().get();
    }

    const private_token* Find(const std::string& className) const
    {
        for (const auto& node : created)
            if (node->className == className)
                return node.get();
        return nullptr;
    }

    std::vector<std::string> calculated;
    std::vector<std::unique_ptr<private_token>> created;
};

} // namespace Kalvex
