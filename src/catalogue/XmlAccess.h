#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// The small read-only XML tree the catalogue loader walks. It keeps every node kind inside the root (comments,
// processing instructions, CDATA, non-blank text), so that a tool that checks catalogue files can point at
// text where only elements belong, and drops white-space-only text.
namespace XmlAccess {

enum class TXmlNodeKind { Element, Text, CData, Comment, ProcessingInstruction };

// Limits that keep a hostile or broken file from taking the memory: the catalogue files are read whole, and
// each open element costs a node. No real catalogue comes near either.
inline constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
inline constexpr int MaxDepth = 10000;

struct TXmlNode
{
    TXmlNode() = default;
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;
    // Takes the descendants down without recursing, however deep the document nests.
    ~TXmlNode();

    TXmlNodeKind Kind = TXmlNodeKind::Element;
    // Where the node starts in its file (both counted from 1), so that a report can point at it; for text,
    // where its first character that is not white space stands.
    qint32 Line = 0;
    qint32 Column = 0;
    QString Name;                                   // element name or processing-instruction target
    QString Value;                                  // character data of Text and CData, text of a Comment
    std::vector<std::pair<QString, QString>> Attrs; // elements only, in document order
    std::vector<std::unique_ptr<TXmlNode>> Children;

    bool IsElement() const { return Kind == TXmlNodeKind::Element; }
};

// Why a document has no root. The loader tells only the refusals (Error()) from the rest; a tool that checks
// catalogue files reports each, with the place where the parser gave up.
enum class TXmlFault { None, Missing, Unreadable, NotWellFormed, DocumentType, Refused };
struct TXmlFaultInfo
{
    TXmlFault fault = TXmlFault::None;
    qint32 line = 0; // counted from 1; 0 when the file was not parsed
    qint32 column = 0;
    QString text; // the reader's or the parser's reason; without the file's path when the place is known
};

// A parsed file. A missing file, anything but a regular file, a file that cannot be read, a parse error or a
// document type declaration leave it without a root and without an error. A file refused for its size or
// its depth of nesting is left without a root too, and Error() says why. Fault() says why for every case.
class TXmlDocument final
{
public:
    const TXmlNode* Root() const { return m_root.get(); }
    const QString& Error() const { return m_error; }
    const TXmlFaultInfo& Fault() const { return m_fault; }

private:
    friend TXmlDocument LoadXmlDocument(const QString& path);
    std::unique_ptr<TXmlNode> m_root;
    QString m_error;
    TXmlFaultInfo m_fault;
};

TXmlDocument LoadXmlDocument(const QString& path);

// The attribute's value; empty when the element has none (names are case-sensitive).
QString XmlAttr(const TXmlNode& element, QStringView name);

// All character data of the element and its descendants (CDATA included, comments not) in document order,
// trimmed at both ends.
QString TextContent(const TXmlNode& element);

} // namespace XmlAccess
