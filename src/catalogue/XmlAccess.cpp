#include "catalogue/XmlAccess.h"

#include "support/FileUtils.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

namespace XmlAccess {

namespace {

struct TPosition
{
    qint32 line = 0;
    qint32 column = 0;
};

qint32 clampedPosition(qint64 value)
{
    return qint32(std::min<qint64>(value, std::numeric_limits<qint32>::max()));
}

// The place of the first character of text that is not white space, text starting at at.
TPosition pastBlank(TPosition at, QStringView text)
{
    for (const QChar c : text) {
        if (c == u'\n') {
            ++at.line;
            at.column = 1;
        } else if (c == u' ' || c == u'\t' || c == u'\r') {
            ++at.column;
        } else {
            break;
        }
    }
    return at;
}

std::unique_ptr<TXmlNode> makeNode(TXmlNodeKind kind, TPosition at, const QString& name = {}, const QString& value = {})
{
    auto node = std::make_unique<TXmlNode>();
    node->Kind = kind;
    node->Line = at.line;
    node->Column = at.column;
    node->Name = name;
    node->Value = value;
    return node;
}

// Reads the whole document; nullptr on any parse error, document type declaration or nesting beyond
// MaxDepth, with fault saying which and where.
std::unique_ptr<TXmlNode> parse(QXmlStreamReader& reader, TXmlFaultInfo& fault)
{
    std::unique_ptr<TXmlNode> root;
    std::vector<TXmlNode*> open; // the elements enclosing the current position
    // Adjacent character tokens form one text node; white space is dropped only when the whole run is blank.
    QString pendingText;
    TPosition pendingAt;

    const auto flushText = [&]() {
        if (!pendingText.isEmpty() && !open.empty()) {
            const bool blank = std::all_of(pendingText.cbegin(), pendingText.cend(),
                                           [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
            if (!blank)
                open.back()->Children.push_back(
                    makeNode(TXmlNodeKind::Text, pastBlank(pendingAt, pendingText), {}, pendingText));
        }
        pendingText.clear();
    };
    const auto refuse = [&fault](TXmlFault kind, TPosition at, const QString& text) {
        fault = TXmlFaultInfo{kind, at.line, at.column, text};
        return nullptr;
    };

    // Character data ends where markup begins, and the reader has taken that "<" already when it reports it.
    bool afterText = false;
    while (!reader.atEnd()) {
        // A token starts where the previous one ended; the reader counts columns from 0.
        const TPosition at{clampedPosition(reader.lineNumber()),
                           clampedPosition(reader.columnNumber() + (afterText ? 0 : 1))};
        const QXmlStreamReader::TokenType token = reader.readNext();
        afterText = token == QXmlStreamReader::Characters && !reader.isCDATA();
        if (token != QXmlStreamReader::Characters || reader.isCDATA())
            flushText();
        switch (token) {
        case QXmlStreamReader::DTD:
            // The declaration's text starts with the white space before it. Refused before any entity declared
            // in it can be referenced, so an entity bomb costs nothing.
            return refuse(TXmlFault::DocumentType, pastBlank(at, reader.text()),
                          QStringLiteral("document type declaration"));
        case QXmlStreamReader::StartElement: {
            if (open.size() >= size_t(MaxDepth))
                return refuse(TXmlFault::Refused, at, QString());
            auto element = makeNode(TXmlNodeKind::Element, at, reader.name().toString());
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
            if (reader.isCDATA()) {
                open.back()->Children.push_back(makeNode(TXmlNodeKind::CData, at, {}, reader.text().toString()));
            } else {
                if (pendingText.isEmpty())
                    pendingAt = at;
                pendingText += reader.text();
            }
            break;
        case QXmlStreamReader::Comment:
            if (!open.empty())
                open.back()->Children.push_back(makeNode(TXmlNodeKind::Comment, at, {}, reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!open.empty())
                open.back()->Children.push_back(makeNode(TXmlNodeKind::ProcessingInstruction, at,
                                                         reader.processingInstructionTarget().toString(),
                                                         reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            // Only entities declared in a document type declaration end up here, and those are refused above.
            return refuse(TXmlFault::DocumentType, at, QStringLiteral("entity declared in a document type"));
        default:
            break;
        }
    }
    if (reader.hasError())
        return refuse(TXmlFault::NotWellFormed,
                      {clampedPosition(reader.lineNumber()), clampedPosition(reader.columnNumber() + 1)},
                      reader.errorString());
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
    if (status != FileUtils::TReadStatus::Read) {
        const TXmlFault fault = status == FileUtils::TReadStatus::Missing    ? TXmlFault::Missing
                                : status == FileUtils::TReadStatus::TooLarge ? TXmlFault::Refused
                                                                             : TXmlFault::Unreadable;
        document.m_fault = TXmlFaultInfo{fault, 0, 0, error};
        return document;
    }
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(false);
    document.m_root = parse(reader, document.m_fault);
    if (document.m_fault.fault == TXmlFault::Refused) {
        document.m_fault.text = QStringLiteral("elements nest more than %1 levels deep").arg(MaxDepth);
        document.m_error = QStringLiteral("\"%1\" nests elements more than %2 levels deep").arg(path).arg(MaxDepth);
    }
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
