#include "catalogue/XmlAccess.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace XmlAccess {

namespace {

std::unique_ptr<TXmlNode> makeNode(TXmlNodeKind kind, const QString& name = {}, const QString& value = {})
{
    auto node = std::make_unique<TXmlNode>();
    node->Kind = kind;
    node->Name = name;
    node->Value = value;
    return node;
}

// Reads the whole document; nullptr on any parse error or document type declaration.
std::unique_ptr<TXmlNode> parse(QXmlStreamReader& reader)
{
    std::unique_ptr<TXmlNode> root;
    std::vector<TXmlNode*> open; // the elements enclosing the current position
    // Adjacent character tokens form one text node; white space is dropped only when the whole run is blank.
    QString pendingText;

    const auto flushText = [&]() {
        if (!pendingText.isEmpty() && !open.empty()) {
            const bool blank = std::all_of(pendingText.cbegin(), pendingText.cend(),
                                           [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
            if (!blank)
                open.back()->Children.push_back(makeNode(TXmlNodeKind::Text, {}, pendingText));
        }
        pendingText.clear();
    };

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token != QXmlStreamReader::Characters || reader.isCDATA())
            flushText();
        switch (token) {
        case QXmlStreamReader::DTD:
            // Refused before any entity declared in it can be referenced, so an entity bomb costs nothing.
            return nullptr;
        case QXmlStreamReader::StartElement: {
            auto element = makeNode(TXmlNodeKind::Element, reader.name().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            element->Attrs.reserve(attributes.size());
            for (const QXmlStreamAttribute& attribute : attributes)
                element->Attrs.emplace_back(attribute.qualifiedName().toString(), attribute.value().toString());
            TXmlNode* raw = element.get();
            if (open.empty())
                root = std::move(element);
            else
                open.back()->Children.push_back(std::move(element));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Outside the root element only white space is well-formed, and it is not part of the tree.
            if (open.empty())
                break;
            if (reader.isCDATA())
                open.back()->Children.push_back(makeNode(TXmlNodeKind::CData, {}, reader.text().toString()));
            else
                pendingText += reader.text();
            break;
        case QXmlStreamReader::Comment:
            if (!open.empty())
                open.back()->Children.push_back(makeNode(TXmlNodeKind::Comment, {}, reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!open.empty())
                open.back()->Children.push_back(makeNode(TXmlNodeKind::ProcessingInstruction,
                                                         reader.processingInstructionTarget().toString(),
                                                         reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            // Only entities declared in a document type declaration end up here, and those are refused above.
            return nullptr;
        default:
            break;
        }
    }
    if (reader.hasError())
        return nullptr;
    return root;
}

void appendText(const TXmlNode& node, QString& out)
{
    for (const auto& child : node.Children) {
        switch (child->Kind) {
        case TXmlNodeKind::Text:
        case TXmlNodeKind::CData:
            out += child->Value;
            break;
        case TXmlNodeKind::Element:
            appendText(*child, out);
            break;
        default:
            break;
        }
    }
}

} // namespace

TXmlDocument LoadXmlDocument(const QString& path)
{
    TXmlDocument document;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return document;
    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(false);
    document.m_root = parse(reader);
    return document;
}

QString XmlAttr(const TXmlNode& element, QStringView name)
{
    for (const auto& [attrName, value] : element.Attrs) {
        if (attrName == name)
            return value;
    }
    return {};
}

QString TextContent(const TXmlNode& element)
{
    // The common case, one text child, keeps sharing the parsed string.
    if (element.Children.size() == 1 &&
        (element.Children.front()->Kind == TXmlNodeKind::Text || element.Children.front()->Kind == TXmlNodeKind::CData))
        return element.Children.front()->Value.trimmed();
    QString text;
    appendText(element, text);
    return text.trimmed();
}

} // namespace XmlAccess
