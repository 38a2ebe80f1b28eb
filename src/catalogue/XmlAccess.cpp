#include "catalogue/XmlAccess.h"

#include "support/FileUtils.h"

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

// Reads the whole document; nullptr on any parse error or document type declaration, and on nesting
// beyond MaxDepth, which also sets tooDeep.
std::unique_ptr<TXmlNode> parse(QXmlStreamReader& reader, bool& tooDeep)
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
            if (open.size() >= size_t(MaxDepth)) {
                tooDeep = true;
                return nullptr;
            }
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

} // namespace

TXmlNode::~TXmlNode()
{
    // Each node taken off the list hands its children to the list before it dies, so every destructor
    // that runs here finds no children and the call stack stays flat.
    std::vector<std::unique_ptr<TXmlNode>> pending = std::move(Children);
    while (!pending.empty()) {
        std::unique_ptr<TXmlNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->Children)
            pending.push_back(std::move(child));
        node->Children.clear();
    }
}

TXmlDocument LoadXmlDocument(const QString& path)
{
    TXmlDocument document;
    QByteArray data;
    QString error;
    const FileUtils::TReadStatus status = FileUtils::ReadFileBytes(path, MaxFileSize, data, error);
    // Missing, not a regular file (a fifo would hang the load) or unreadable: the file counts as absent,
    // as the catalogue rules want. Only a refusal of our own is worth telling.
    if (status == FileUtils::TReadStatus::TooLarge)
        document.m_error = error;
    if (status != FileUtils::TReadStatus::Read)
        return document;
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(false);
    bool tooDeep = false;
    document.m_root = parse(reader, tooDeep);
    if (tooDeep)
        document.m_error = QStringLiteral("\"%1\" nests elements more than %2 levels deep").arg(path).arg(MaxDepth);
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
    // Document order with a stack of our own: the nesting of a file must not decide the depth of recursion.
    std::vector<const TXmlNode*> pending;
    const auto pushChildren = [&pending](const TXmlNode& node) {
        for (auto child = node.Children.rbegin(); child != node.Children.rend(); ++child)
            pending.push_back(child->get());
    };
    pushChildren(element);
    while (!pending.empty()) {
        const TXmlNode* node = pending.back();
        pending.pop_back();
        switch (node->Kind) {
        case TXmlNodeKind::Text:
        case TXmlNodeKind::CData:
            text += node->Value;
            break;
        case TXmlNodeKind::Element:
            pushChildren(*node);
            break;
        default:
            break;
        }
    }
    return text.trimmed();
}

} // namespace XmlAccess
