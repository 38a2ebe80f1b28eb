#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// The small read-only XML tree the catalogue loader walks. It keeps the node kinds the loader must refuse
// where it walks (comments, processing instructions, CDATA, non-blank text) and drops white-space-only text.
namespace XmlAccess {

enum class TXmlNodeKind { Element, Text, CData, Comment, ProcessingInstruction };

struct TXmlNode
{
    TXmlNodeKind Kind = TXmlNodeKind::Element;
    QString Name;                                   // element name or processing-instruction target
    QString Value;                                  // character data of Text and CData, text of a Comment
    std::vector<std::pair<QString, QString>> Attrs; // elements only, in document order
    std::vector<std::unique_ptr<TXmlNode>> Children;

    bool IsElement() const { return Kind == TXmlNodeKind::Element; }
};

// A parsed file. A missing file, a parse error or a document type declaration leave it without a root.
class TXmlDocument final
{
public:
    const TXmlNode* Root() const { return m_root.get(); }

private:
    friend TXmlDocument LoadXmlDocument(const QString& path);
    std::unique_ptr<TXmlNode> m_root;
};

TXmlDocument LoadXmlDocument(const QString& path);

// The attribute's value; empty when the element has none (names are case-sensitive).
QString XmlAttr(const TXmlNode& element, QStringView name);

// All character data of the element and its descendants (CDATA included, comments not) in document order,
// trimmed at both ends.
QString TextContent(const TXmlNode& element);

} // namespace XmlAccess
